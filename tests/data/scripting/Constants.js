// ******************************
// Constants
// ******************************

if (eval("Kelderan_Quillmate_k_isK4Installed") == null)
  const Kelderan_Quillmate_k_isK4Installed = ("k4Publications" in app);
if (eval("Kelderan_Quillmate_k_isMacOS") == null)
  const Kelderan_Quillmate_k_isMacOS = ($.os.substring(0,3) == "Mac");
if (eval("Kelderan_Quillmate_k_isInCopy") == null)
  const Kelderan_Quillmate_k_isInCopy = (app.name.match(/InCopy/i) != null);

// ******************************
// Globals
// ******************************

var Kelderan_Quillmate_g_indesignVersion = parseFloat(app.version);
var Kelderan_Quillmate_g_indesignScriptVersion = parseFloat(app.scriptPreferences.version);

// ******************************
