
function Kelderan_Quillmate_GenerateDocument_Action(in_importFile, in_notesFile, in_destFile, in_NoteShadows, in_NoteOpacity)
{
  %Report%(1005, "", 1);
  var showDoc = false;
  %LoadAssignment_Action%(in_importFile, in_notesFile, showDoc, in_NoteShadows, in_NoteOpacity);
  if (! %IsValid%(g_ActiveDoc))
  {
    return;
  }
  
  try
  {
    %Report%(1025, "", 90);
    g_ActiveDoc = g_ActiveDoc.save(in_destFile);
  }
  catch (g_err)
  {
    %ReportMessage%("GenerateDocument : Failed to save document.");
    return;
  }
  
  g_ActiveDoc.close();
}