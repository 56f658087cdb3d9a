#pragma once

#include <vector>

#include <tinyxml.h>

// The depth of the element tree TinyXML built, walked without recursion.
// The parser keeps what it built before an error, so this is how deep its
// recursion went on any text: the reference the nesting probe must match.
inline int TinyXmlTreeDepth(const TiXmlNode& root)
{
    struct Visit {
        const TiXmlNode* node;
        int depth;
    };
    int deepest = 0;
    std::vector<Visit> pending{{&root, 0}};
    while (!pending.empty()) {
        const Visit visit = pending.back();
        pending.pop_back();
        for (const TiXmlNode* child = visit.node->FirstChild(); child; child = child->NextSibling()) {
            const int depth = visit.depth + (child->ToElement() ? 1 : 0);
            deepest = depth > deepest ? depth : deepest;
            pending.push_back({child, depth});
        }
    }
    return deepest;
}
