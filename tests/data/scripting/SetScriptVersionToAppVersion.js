
function Kelderan_Quillmate_SetScriptVersionToAppVersion()
{
  var appVersion = parseFloat(app.version);
  %SetScriptVersion%(appVersion);
}