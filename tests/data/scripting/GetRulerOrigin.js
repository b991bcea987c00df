
function Kelderan_Quillmate_GetRulerOrigin(in_Document)
{
  
  return in_Document.viewPreferences.rulerOrigin;
  
}