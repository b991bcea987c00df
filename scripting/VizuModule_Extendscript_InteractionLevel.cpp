// The layout application's user-interaction level, read and set back around
// work that must run without dialogs. Setting a level the application refuses
// is reported, never raised.
#include "scripting/VizuModule_Extendscript.h"
#include "scripting/VizuModule_Extendscript_Support.h"

namespace VizuModule_Extendscript {

using detail::FunctionText;

QString GetFunction_GetUILevel()
{
    return FunctionText(QStringLiteral("GetUILevel"), QStringLiteral(""),
                        {
                            "  ",
                            "  return app.scriptPreferences.userInteractionLevel;",
                            "  ",
                        });
}

QString GetFunction_SetUILevel()
{
    return FunctionText(QStringLiteral("SetUILevel"), QStringLiteral("in_interaction"),
                        {
                            "  ",
                            "  try",
                            "  {",
                            "    app.scriptPreferences.userInteractionLevel = in_interaction;",
                            "  }",
                            "  catch (g_err)",
                            "  {",
                            "    %ReportMessage%(\"SetUILevel : Couldn't set user interaction level to: \" + "
                            "in_interaction);",
                            "    return;",
                            "  }",
                            "  ",
                        });
}

} // namespace VizuModule_Extendscript
