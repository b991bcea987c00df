
function Kelderan_Quillmate_LoadAssignment_Action(in_importFile, in_notesFile, in_showDoc, in_NoteShadows, in_NoteOpacity)
{
  g_ActiveDoc = null;
  if (! %IsValid%(in_importFile))
  {
    %ReportCode%(-1, "LoadAssignment : Invalid in_importFile");
    return;
  }
  
  try
  {
    g_ActiveDoc = app.open(in_importFile, in_showDoc);
  }
  catch (g_err)
  {
    g_ActiveDoc = null;
    %ReportCode%(-1, "LoadAssignment : Invalid in_importFile: " + g_err);
    return;
  }
  
  var savedMeasurementUnitsHorizontal = %GetMeasurementUnitsHorizontal%(g_ActiveDoc);
  var savedMeasurementUnitsVertical = %GetMeasurementUnitsVertical%(g_ActiveDoc);
  var savedRulerOrigin = %GetRulerOrigin%(g_ActiveDoc);
  var savedZeroPoint = null;
  
  try
  {
    %SetMeasurementUnits%(g_ActiveDoc, MeasurementUnits.points, MeasurementUnits.points);
    %SetRulerOrigin%(g_ActiveDoc, RulerOrigin.SPREAD_ORIGIN);
    savedZeroPoint = g_ActiveDoc.zeroPoint;
    g_ActiveDoc.zeroPoint = [0, 0];
    
    do
    {
      if (! %CheckIsValid%("LoadAssignment", in_notesFile, "Notes File"))
      {
        break;
      }
      
      if (! in_notesFile.exists)
      {
        break;
      }
      
      var notesXMLString = %GetFileContents%(in_notesFile);
      XML.prettyPrinting = false;
      XML.ignoreWhitespace = false;
      var notesXML = new XML(notesXMLString);
      %LoadNotes%(notesXML, g_ActiveDoc, in_NoteShadows, in_NoteOpacity);
    }
    while (false);
  }
  catch (g_err)
  {
    %ReportCode%(-1, "LoadAssignment : " + g_err);
  }
  finally
  {
    var colorsBound = g_ActiveDoc.colors.length - 1;
    for (var colorIdx = colorsBound; colorIdx >= 0; colorIdx--)
    {
      var color = g_ActiveDoc.colors[colorIdx];
      if (! %IsValid%(color))
      {
        continue;
      }
      
      try
      {
        var val = color.extractLabel("QM_RGB_VAL");
        if (val.length <= 0)
        {
          continue;
        }
        
        color.insertLabel("QM_RGB_VAL", "");
      }
      catch (g_err){}
    }
    
    if (savedZeroPoint != null)
    {
      g_ActiveDoc.zeroPoint = savedZeroPoint;
    }
    
    %SetMeasurementUnits%(g_ActiveDoc, savedMeasurementUnitsHorizontal, savedMeasurementUnitsVertical);
    %SetRulerOrigin%(g_ActiveDoc, savedRulerOrigin);
  }
}