// String and XML functions of the script library. Inside scripts texts and
// XML names compare case-sensitively.
#include "scripting/VizuModule_Extendscript.h"
#include "scripting/VizuModule_Extendscript_Support.h"

namespace VizuModule_Extendscript {

using detail::FunctionText;

QString GetFunction_AppendString()
{
    return FunctionText(QStringLiteral("AppendString"), QStringLiteral("in_string, in_append, in_delim"),
                        {
                            "  var delim = in_delim;",
                            "  if (! %IsValid%(delim))",
                            "  {",
                            "    delim = \" \";",
                            "  }",
                            "  ",
                            "  if (in_string.length > 0 && in_append.length > 0)",
                            "  {",
                            "    in_string += delim;",
                            "  }",
                            "  ",
                            "  in_string += in_append;",
                            "  return in_string;",
                        });
}

QString GetFunction_PadString()
{
    return FunctionText(QStringLiteral("PadString"), QStringLiteral("in_string, in_pad, in_amt"),
                        {
                            "  var padded = in_string;",
                            "  ",
                            "  do",
                            "  {",
                            "    var pad = in_pad;",
                            "    if (pad.length == 0)",
                            "    {",
                            "      break;",
                            "    }",
                            "    ",
                            "    if (pad.length > 1)",
                            "    {",
                            "      pad = pad.substring(0,1);",
                            "    }",
                            "    ",
                            "    var padCount = in_amt - in_string.length;",
                            "    for (var padIdx = 0; padIdx < padCount; padIdx++)",
                            "    {",
                            "      padded = pad + padded;",
                            "    }",
                            "  }",
                            "  while (false);",
                            "  ",
                            "  return padded;",
                        });
}

QString GetFunction_StringStartsWith()
{
    return FunctionText(QStringLiteral("StringStartsWith"), QStringLiteral("in_string, in_section"),
                        {
                            "  if (! %IsValid%(in_string))",
                            "  {",
                            "    return false;",
                            "  }",
                            "  ",
                            "  if (! %IsValid%(in_section))",
                            "  {",
                            "    return false;",
                            "  }",
                            "  ",
                            "  return (in_string.substr(0, in_section.length) == in_section);",
                        });
}

QString GetFunction_GetXMLNodeContent()
{
    return FunctionText(QStringLiteral("GetXMLNodeContent"), QStringLiteral("in_xmlNode"),
                        {"  return in_xmlNode.toString();"});
}

QString GetFunction_GetXMLNodeName()
{
    return FunctionText(QStringLiteral("GetXMLNodeName"), QStringLiteral("in_xmlNode"),
                        {
                            "  var name = \"\";",
                            "  ",
                            "  do",
                            "  {",
                            "    if (! %CheckIsValid%(\"GetXMLNodeName\", in_xmlNode, \"XML Node\"))",
                            "    {",
                            "      break;",
                            "    }",
                            "    ",
                            "    var xmlName = in_xmlNode.name();",
                            "    if (! %IsValid%(xmlName))",
                            "    {",
                            "      break;",
                            "    }",
                            "    ",
                            "    name = xmlName.toString();",
                            "  }",
                            "  while (false);",
                            "  ",
                            "  return name;",
                        });
}

QString GetFunction_GetXMLNodeAttribute()
{
    return FunctionText(QStringLiteral("GetXMLNodeAttribute"), QStringLiteral("in_xmlNode, in_attributeTag"),
                        {"  return in_xmlNode[\"@\" + in_attributeTag].toString();"});
}

} // namespace VizuModule_Extendscript
