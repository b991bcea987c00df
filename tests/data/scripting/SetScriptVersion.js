
function Kelderan_Quillmate_SetScriptVersion(in_version)
{
  
  try
  {
    app.scriptPreferences.version = in_version;
    Kelderan_Quillmate_g_indesignScriptVersion = in_version;
  }
  catch (g_err)
  {
    %ReportMessage%("SetScriptVersion : Couldn't set script version to: " + in_version);
    return;
  }
  
}