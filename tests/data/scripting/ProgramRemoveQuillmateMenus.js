
function Kelderan_Quillmate_RemoveQuillmateMenus(in_removeScript)
{
  var actionNames_SaveAssignment = ["Save As Quillmate Assignment...", "Speichern als Quillmate Zuordnung..."];
  var actionNames_LoadAssignment = ["Open Quillmate Assignment...", "Quillmate Zuordnung öffnen..."];
  var menuName_File = "$ID/&File";
  var menuName_Quillmate = "Quillmate";
  
  for (var nameIdx = 0; nameIdx < actionNames_SaveAssignment.length; nameIdx++)
  {
    %RemoveMenuAction%(actionNames_SaveAssignment[nameIdx]);
  }
  for (var nameIdx = 0; nameIdx < actionNames_LoadAssignment.length; nameIdx++)
  {
    %RemoveMenuAction%(actionNames_LoadAssignment[nameIdx]);
  }
  %RemoveMenu%(menuName_Quillmate);
  for (var nameIdx = 0; nameIdx < actionNames_SaveAssignment.length; nameIdx++)
  {
    %RemoveMenuItem%(menuName_File, actionNames_SaveAssignment[nameIdx]);
  }
  for (var nameIdx = 0; nameIdx < actionNames_LoadAssignment.length; nameIdx++)
  {
    %RemoveMenuItem%(menuName_File, actionNames_LoadAssignment[nameIdx]);
  }
  
  if (%IsValid%(in_removeScript))
  {
    %RemoveFile%(in_removeScript);
  }
}