#include "library/files/VizuModule_Graphics_Icons.h"

#include "framework/Picture.h"

namespace VizuModule_Graphics {

IconFamilyPtr GetIconFamily(const Variant& value)
{
    if (const auto picture = value.ToObjectAs<Picture>()) return IconFamily::FromImage(picture->Image());
    return IconFamily::FromData(value.ToText().toLatin1());
}

} // namespace VizuModule_Graphics
