
function Kelderan_Quillmate_SetMeasurementUnits(in_Document, in_horizontal, in_vertical)
{
  
  try
  {
    in_Document.viewPreferences.horizontalMeasurementUnits = in_horizontal;
    in_Document.viewPreferences.verticalMeasurementUnits = in_vertical;
  }
  catch (g_err)
  {
    %ReportMessage%("SetMeasurementUnits : Couldn't set measurement units to: (horizontal=" + in_horizontal + ", vertical=" + in_vertical + ")");
    return;
  }
  
}