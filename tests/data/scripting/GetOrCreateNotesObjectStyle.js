
function Kelderan_Quillmate_GetOrCreateNotesObjectStyle(in_Document, in_NoteShadows, in_NoteOpacity)
{
  var result = null;
  
  do
  {
    if (! %CheckIsValid%("GetOrCreateNotesObjectStyle", in_Document, "Document"))
    {
      break;
    }
    
    if (! %CheckIsValid%("GetOrCreateNotesObjectStyle", in_NoteShadows, "Enable Note Drop Shadow"))
    {
      break;
    }
    
    if (! %CheckIsValid%("GetOrCreateNotesObjectStyle", in_NoteOpacity, "Note Opacity"))
    {
      break;
    }
    
    var objectStyleGroup = %GetOrCreateNotesObjectStyleGroup%(in_Document);
    if (! %CheckIsValid%("GetOrCreateNotesObjectStyle", objectStyleGroup, "Notes Object Style Group"))
    {
      break;
    }
    
    var objectStyles = objectStyleGroup.objectStyles;
    if (! %CheckIsValid%("GetOrCreateNotesObjectStyle", objectStyles, "Object Styles"))
    {
      break;
    }
    
    var notesObjectStyleName = "Quillmate Notes Object Style";
    var notesObjectStyle = objectStyles.itemByName(notesObjectStyleName);
    if (! %IsValid%(notesObjectStyle))
    {
      notesObjectStyle = objectStyles.add();
      notesObjectStyle.name = notesObjectStyleName;
      notesObjectStyle.appliedParagraphStyle = null;
      notesObjectStyle.textFramePreferences.insetSpacing = "5px";
      notesObjectStyle.enableTextFrameGeneralOptions = true;
      if (in_NoteShadows)
      {
        notesObjectStyle.transparencySettings.dropShadowSettings.mode = ShadowMode.DROP;
      }
      
      var noteOpacity = %KeepValueInRange%(in_NoteOpacity, 0, 100);
      if (noteOpacity < 100)
      {
        notesObjectStyle.fillTransparencySettings.blendingSettings.opacity = noteOpacity;
      }
    }
    
    if (! %IsValid%(notesObjectStyle))
    {
      %ReportCode%(-1104, notesObjectStyleName);
      break;
    }
    
    result = notesObjectStyle;
  }
  while (false);
  
  return result;
}