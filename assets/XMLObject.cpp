#include "assets/XMLObject.h"

#include "assets/Asset.h"
#include "assets/FileReadCallBack_Asset.h"
#include "assets/XMLAttributes.h"
#include "assets/XMLValue.h"
#include "core/Array.h"
#include "core/DynamicBuffer.h"
#include "core/StringHelpers.h"

namespace {

// One open element: the object that receives it (null when it is hidden),
// its name, and its text as it comes in pieces.
struct OpenElement {
    XMLObject* object = nullptr;
    StringId name;
    DynamicBuffer text;
};

class ElementStack {
public:
    bool IsEmpty() const { return elements.GetCount() == 0; }
    OpenElement& Top() { return elements.Get(elements.GetCount() - 1); }
    XMLObject* TopObject() { return IsEmpty() ? nullptr : Top().object; }

    void Push(XMLObject* object, StringId name)
    {
        OpenElement& element = elements.Add(OpenElement());
        element.object = object;
        element.name = name;
    }

    void Pop() { elements.Remove(elements.GetCount() - 1); }

    // The element ends: its object gets the collected text (unless the
    // element was written as one empty tag) and the end; then the object
    // of the parent hears of the end too.
    void End(StringId name, bool withText)
    {
        if (IsEmpty()) {
            return;
        }
        OpenElement& top = Top();
        if (top.object) {
            if (withText && top.text.GetSize() > 0) {
                const uint8_t terminator = 0;
                top.text.Write(&terminator, 1);
                top.object->XMLElementText(name, reinterpret_cast<const char*>(top.text.GetData()));
                top.text.SetSize(0);
            }
            top.object->XMLElementEnd(name);
        }
        Pop();
        if (XMLObject* parent = TopObject()) {
            parent->XMLElementEnd(name);
        }
    }

private:
    Array<OpenElement> elements{16};
};

} // namespace

void XMLObject::LoadXML(Asset& asset)
{
    ElementStack stack;
    stack.Push(this, StringId());
    {
        FileReadCallBack_Asset callback(&asset);
        asset.Open();
        // irrXML takes the size, reads the whole asset in one call and
        // parses it in memory.
        irr::io::IrrXMLReader* reader = irr::io::createIrrXMLReader(&callback);
        bool root = true;
        bool reading = reader != nullptr;
        while (reading && reader->read()) {
            switch (reader->getNodeType()) {
            case irr::io::EXN_ELEMENT: {
                const StringId name(reader->getNodeName());
                XMLAttributes attributes;
                for (int i = 0; i < int(reader->getAttributeCount()); ++i) {
                    attributes.Add(StringId(reader->getAttributeName(i)),
                                   XMLValue(reader->getAttributeValue(i)));
                }
                // The root element belongs to this object, which is already
                // on the stack. Below a hidden element every element is
                // hidden too, and still takes its place on the stack so
                // that each end finds its own start.
                if (!stack.IsEmpty() && !root) {
                    XMLObject* parent = stack.TopObject();
                    stack.Push(parent ? parent->XMLElementStart(name, attributes) : nullptr, name);
                }
                root = false;
                if (XMLObject* object = stack.TopObject()) {
                    for (int i = 0; i < attributes.GetCount(); ++i) {
                        object->XMLAttribute(attributes.GetName(i), attributes.GetValue(i));
                    }
                }
                if (reader->isEmptyElement()) {
                    stack.End(name, false);
                }
                break;
            }
            case irr::io::EXN_ELEMENT_END: stack.End(StringId(reader->getNodeName()), true); break;
            case irr::io::EXN_TEXT: {
                // Text after the root element has ended ends the reading.
                if (stack.IsEmpty()) {
                    reading = false;
                    break;
                }
                const char* text = reader->getNodeData();
                if (text && *text) {
                    stack.Top().text.Write(text, int(StrLen(text)));
                }
                break;
            }
            default: break;
            }
        }
        delete reader;
    }
    asset.Close();
}

void XMLObject::SaveXML(Asset&)
{ }

XMLObject* XMLObject::XMLElementStart(StringId, const XMLAttributes&)
{
    return this;
}

void XMLObject::XMLElementEnd(StringId)
{ }

void XMLObject::XMLAttribute(StringId, const XMLValue&)
{ }

void XMLObject::XMLElementText(StringId, const char*)
{ }
