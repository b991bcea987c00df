
function Kelderan_Quillmate_LoadNote(in_noteXML, in_Document, in_NoteShadows, in_NoteOpacity)
{
  do
  {
    var text = %GetXMLNodeContent%(in_noteXML);
    var spreadIdx = parseInt(%GetXMLNodeAttribute%(in_noteXML, "SpreadIdx"));
    
    var spreads = %CollectionToArray%(in_Document.spreads);
    var spreadsLength = spreads.length;
    var mSpreads = %CollectionToArray%(in_Document.masterSpreads);
    var mSpreadsLength = mSpreads.length;
    
    var spread = null;
    if (spreadIdx < mSpreadsLength)
    {
      spread = mSpreads[spreadIdx];
    }
    else
    {
      spread = spreads[spreadIdx - mSpreadsLength];
    }
    
    if (! %CheckIsValid%("LoadNote", spread, "Spread"))
    {
      break;
    }
    
    var left = parseFloat(%GetXMLNodeAttribute%(in_noteXML, "left"));
    var top = parseFloat(%GetXMLNodeAttribute%(in_noteXML, "top"));
    var right = parseFloat(%GetXMLNodeAttribute%(in_noteXML, "right"));
    var bottom = parseFloat(%GetXMLNodeAttribute%(in_noteXML, "bottom"));
    var red = parseFloat(%GetXMLNodeAttribute%(in_noteXML, "Red"));
    var green = parseFloat(%GetXMLNodeAttribute%(in_noteXML, "Green"));
    var blue = parseFloat(%GetXMLNodeAttribute%(in_noteXML, "Blue"));
    
    if (! %CheckIsValid%("LoadNote", text, "Text"))
    {
      break;
    }
    
    if (text.length == 0)
    {
      %ReportCode%(-11003);
      break;
    }
    
    var notesLayer = %GetOrCreateNotesLayer%(in_Document);
    if (! %CheckIsValid%("LoadNote", notesLayer, "Notes Layer"))
    {
      break;
    }
    
    var notesObjectStyle = %GetOrCreateNotesObjectStyle%(in_Document, in_NoteShadows, in_NoteOpacity);
    if (! %CheckIsValid%("LoadNote", notesObjectStyle, "Notes Object Style"))
    {
      break;
    }
    
    var notesParagraphStyle = %GetOrCreateNotesParagraphStyle%(in_Document);
    if (! %CheckIsValid%("LoadNote", notesParagraphStyle, "Notes Content Paragraph Style"))
    {
      break;
    }
    
    var defaultCharacterStyle = %GetDefaultCharacterStyle%(in_Document);
    if (! %CheckIsValid%("LoadNote", defaultCharacterStyle, "Default Character Style"))
    {
      break;
    }
    
    var textFrame = spread.textFrames.add(notesLayer);
    var placed = false;
    try
    {
      var notesBackgroundColorName = "Quillmate Notes Background Color";
      var notesBackgroundColor = %GetOrCreateColor%(in_Document, notesBackgroundColorName, [red,green,blue]);
      if (! %CheckIsValid%("LoadNote", notesBackgroundColor, "Notes Background Color"))
      {
        break;
      }
      
      textFrame.appliedObjectStyle = notesObjectStyle;
      textFrame.fillColor = notesBackgroundColor;
      textFrame.geometricBounds = [top, left, bottom, right];
      textFrame.insertionPoints.item(0).appliedParagraphStyle = notesParagraphStyle;
      textFrame.insertionPoints.item(0).appliedCharacterStyle = defaultCharacterStyle;
      textFrame.contents = text;
      placed = true;
    }
    finally
    {
      if (! placed)
      {
        textFrame.remove();
      }
    }
  }
  while (false);
}