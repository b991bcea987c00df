
function Kelderan_Quillmate_GetOrCreateNotesParagraphStyleGroup(in_Document)
{
  var result = null;
  
  do
  {
    if (! %CheckIsValid%("GetOrCreateNotesParagraphStyleGroup", in_Document, "Document"))
    {
      break;
    }
    
    var paragraphStyleGroups = in_Document.paragraphStyleGroups;
    if (! %CheckIsValid%("GetOrCreateNotesParagraphStyleGroup", paragraphStyleGroups, "Paragraph Style Groups"))
    {
      break;
    }
    
    var notesParagraphStyleGroupName = "Quillmate Notes";
    var notesParagraphStyleGroup = paragraphStyleGroups.itemByName(notesParagraphStyleGroupName);
    if (! %IsValid%(notesParagraphStyleGroup))
    {
      notesParagraphStyleGroup = paragraphStyleGroups.add();
      notesParagraphStyleGroup.name = notesParagraphStyleGroupName;
    }
    
    if (! %IsValid%(notesParagraphStyleGroup))
    {
      %ReportCode%(-1101, notesParagraphStyleGroupName);
      break;
    }
    
    result = notesParagraphStyleGroup;
  }
  while (false);
  
  return result;
}