
function Kelderan_Quillmate_GetScriptVersion()
{
  
  return app.scriptPreferences.version;
  
}