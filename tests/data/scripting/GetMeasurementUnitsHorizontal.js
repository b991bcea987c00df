
function Kelderan_Quillmate_GetMeasurementUnitsHorizontal(in_Document)
{
  
  return in_Document.viewPreferences.horizontalMeasurementUnits;
  
}