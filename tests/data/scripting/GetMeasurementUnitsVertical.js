
function Kelderan_Quillmate_GetMeasurementUnitsVertical(in_Document)
{
  
  return in_Document.viewPreferences.verticalMeasurementUnits;
  
}