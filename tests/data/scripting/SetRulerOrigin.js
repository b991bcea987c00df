
function Kelderan_Quillmate_SetRulerOrigin(in_Document, in_RulerOrigin)
{
  
  try
  {
    in_Document.viewPreferences.rulerOrigin = in_RulerOrigin;
  }
  catch (g_err)
  {
    %ReportMessage%("SetRulerOrigin : Couldn't set ruler origin to: " + in_RulerOrigin);
    return;
  }
  
}