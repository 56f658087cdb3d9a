#include "assets/XMLAttributes.h"

namespace {

const XMLValue& NoValue()
{
    static const XMLValue none;
    return none;
}

} // namespace

void XMLAttributes::Add(StringId name, const XMLValue& value)
{
    attributes.Add({name, value});
}

const XMLValue& XMLAttributes::GetValue(int index) const
{
    return index >= 0 && index < attributes.GetCount() ? attributes.Get(index).value : NoValue();
}

int XMLAttributes::IndexOf(StringId name) const
{
    for (int i = 0; i < attributes.GetCount(); ++i) {
        if (attributes.Get(i).name == name) {
            return i;
        }
    }
    return -1;
}

const XMLValue& XMLAttributes::GetValue(StringId name) const
{
    return GetValue(IndexOf(name));
}
