
function Kelderan_Quillmate_LoadNotes(in_notesXML, in_Document, in_NoteShadows, in_NoteOpacity)
{
  do
  {
    if (! %CheckIsValid%("LoadNotes", in_notesXML, "XML Notes"))
    {
      break;
    }
    
    var contents = in_notesXML.child("Note");
    var contentsLength = contents.length();
    if (contentsLength <= 0)
    {
      break;
    }
    
    var notesLayer = %GetOrCreateNotesLayer%(in_Document);
    if (! %CheckIsValid%("LoadNotes", notesLayer, "Notes Layer"))
    {
      break;
    }
    
    notesLayer.locked = false;
    try
    {
      for (var contentIdx = 0; contentIdx < contentsLength; contentIdx++)
      {
        var noteXML = contents[contentIdx];
        var noteName = %GetXMLNodeName%(noteXML);
        if (noteName != "Note")
        {
          %ReportMessage%("LoadNotes : Unrecognized tag: " + noteName);
          continue;
        }
        
        try
        {
          %LoadNote%(noteXML, in_Document, in_NoteShadows, in_NoteOpacity);
        }
        catch (g_err)
        {
          %ReportCode%(-1, "LoadNote : " + g_err);
        }
      }
    }
    finally
    {
      notesLayer.locked = true;
    }
  }
  while (false);
}