
function Kelderan_Quillmate_GetOrCreateNotesParagraphStyle(in_Document)
{
  var result = null;
  
  do
  {
    if (! %CheckIsValid%("GetOrCreateNotesParagraphStyle", in_Document, "Document"))
    {
      break;
    }
    
    var notesTextColorName = "Quillmate Notes Text Color";
    var notesTextColor = %GetOrCreateColor%(in_Document, notesTextColorName, [0, 0, 0]);
    if (! %CheckIsValid%("GetOrCreateNotesParagraphStyle", notesTextColor, "Notes Text Color"))
    {
      break;
    }
    
    var notesParagraphStyleGroup = %GetOrCreateNotesParagraphStyleGroup%(in_Document);
    if (! %CheckIsValid%("GetOrCreateNotesParagraphStyle", notesParagraphStyleGroup, "Notes Paragraph Style Group"))
    {
      break;
    }
    
    var notesParagraphStyles = notesParagraphStyleGroup.paragraphStyles;
    if (! %CheckIsValid%("GetOrCreateNotesParagraphStyle", notesParagraphStyles, "Notes Paragraph Styles"))
    {
      break;
    }
    
    var notesParagraphStyleName = "Quillmate Notes Paragraph Style";
    var notesParagraphStyle = notesParagraphStyles.itemByName(notesParagraphStyleName);
    if (! %IsValid%(notesParagraphStyle))
    {
      notesParagraphStyle = notesParagraphStyles.add();
      notesParagraphStyle.name = notesParagraphStyleName;
      notesParagraphStyle.appliedFont = "Courier New";
      notesParagraphStyle.fillColor = notesTextColor;
      notesParagraphStyle.pointSize = 12;
    }
    
    if (! %IsValid%(notesParagraphStyle))
    {
      %ReportCode%(-1102, notesParagraphStyleName);
      break;
    }
    
    result = notesParagraphStyle;
  }
  while (false);
  
  return result;
}