
function Kelderan_Quillmate_SetUILevel(in_interaction)
{
  
  try
  {
    app.scriptPreferences.userInteractionLevel = in_interaction;
  }
  catch (g_err)
  {
    %ReportMessage%("SetUILevel : Couldn't set user interaction level to: " + in_interaction);
    return;
  }
  
}