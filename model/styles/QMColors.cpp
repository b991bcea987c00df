#include "model/styles/QMColors.h"

bool QMColors::Event_AddXMLData(const XmlNode& element)
{
    AddData(QMColor::New(element), false);
    return false;
}

QMColorPtr QMColors::GetColorByID(const Variant& id)
{
    // Asked first: the data set would warn for an ID that reads as a number.
    if (!HasID(id)) return nullptr;
    return std::dynamic_pointer_cast<QMColor>(GetDataByID(id));
}
