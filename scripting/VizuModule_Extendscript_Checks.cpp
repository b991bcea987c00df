// Check and alert functions: argument checks that report instead of raising,
// collections as arrays, clamped values and alerts shown at any interaction level.
#include "scripting/VizuModule_Extendscript.h"
#include "scripting/VizuModule_Extendscript_Support.h"

namespace VizuModule_Extendscript {

using detail::FunctionText;

QString GetFunction_CheckIsValid()
{
    return FunctionText(
        QStringLiteral("CheckIsValid"), QStringLiteral("in_FunctionName, in_Object, in_ObjectName"),
        {
            "  var retVal = false;",
            "  ",
            "  do",
            "  {",
            "    if (in_Object == null)",
            "    {",
            "      %ReportMessage%(in_FunctionName + \" : \" + in_ObjectName + \" is null.\");",
            "      break;",
            "    }",
            "    ",
            "    if (in_Object == NothingEnum.nothing)",
            "    {",
            "      %ReportMessage%(in_FunctionName + \" : \" + in_ObjectName + \" is "
            "NothingEnum.nothing.\");",
            "      break;",
            "    }",
            "    ",
            "    retVal = true;",
            "  }",
            "  while (false);",
            "  ",
            "  return retVal;",
        });
}

QString GetFunction_IsValid()
{
    return FunctionText(QStringLiteral("IsValid"), QStringLiteral("in_Object"),
                        {"  return (in_Object != null && in_Object != NothingEnum.nothing);"});
}

QString GetFunction_CollectionToArray()
{
    return FunctionText(QStringLiteral("CollectionToArray"), QStringLiteral("in_collection"),
                        {
                            "  var retVal = null;",
                            "  ",
                            "  do",
                            "  {",
                            "    if (! %CheckIsValid%(\"CollectionToArray\", in_collection, \"Collection\"))",
                            "    {",
                            "      break;",
                            "    }",
                            "    ",
                            "    retVal = in_collection.everyItem().getElements().slice(0);",
                            "  }",
                            "  while (false);",
                            "  ",
                            "  return retVal;",
                        });
}

QString GetFunction_KeepValueInRange()
{
    return FunctionText(QStringLiteral("KeepValueInRange"), QStringLiteral("in_Value, in_Min, in_Max"),
                        {"  return Math.max(in_Min, Math.min(in_Max, parseInt(in_Value)));"});
}

QString GetFunction_ForceAlert()
{
    return FunctionText(QStringLiteral("ForceAlert"), QStringLiteral("in_message"),
                        {
                            "  var oldUILevel = %GetUILevel%();",
                            "  %SetUILevel%(UserInteractionLevels.INTERACT_WITH_ALL);",
                            "  alert(in_message);",
                            "  %SetUILevel%(oldUILevel);",
                        });
}

} // namespace VizuModule_Extendscript
