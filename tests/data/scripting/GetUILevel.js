
function Kelderan_Quillmate_GetUILevel()
{
  
  return app.scriptPreferences.userInteractionLevel;
  
}