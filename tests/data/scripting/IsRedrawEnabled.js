
function Kelderan_Quillmate_IsRedrawEnabled()
{
  
  return app.scriptPreferences.enableRedraw;
  
}