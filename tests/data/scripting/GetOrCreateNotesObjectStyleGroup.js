
function Kelderan_Quillmate_GetOrCreateNotesObjectStyleGroup(in_Document)
{
  var result = null;
  
  do
  {
    if (! %CheckIsValid%("GetOrCreateNotesObjectStyleGroup", in_Document, "Document"))
    {
      break;
    }
    
    var objectStyleGroups = in_Document.objectStyleGroups;
    if (! %CheckIsValid%("GetOrCreateNotesObjectStyleGroup", objectStyleGroups, "Object Style Groups"))
    {
      break;
    }
    
    var notesObjectStyleGroupName = "Quillmate Notes";
    var notesObjectStyleGroup = objectStyleGroups.itemByName(notesObjectStyleGroupName);
    if (! %IsValid%(notesObjectStyleGroup))
    {
      notesObjectStyleGroup = objectStyleGroups.add();
      notesObjectStyleGroup.name = notesObjectStyleGroupName;
    }
    
    if (! %IsValid%(notesObjectStyleGroup))
    {
      %ReportCode%(-1103, notesObjectStyleGroupName);
      break;
    }
    
    result = notesObjectStyleGroup;
  }
  while (false);
  
  return result;
}