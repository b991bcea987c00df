
function Kelderan_Quillmate_EnableRedraw(in_EnableRedraw)
{
  
  app.scriptPreferences.enableRedraw = in_EnableRedraw;
  
}