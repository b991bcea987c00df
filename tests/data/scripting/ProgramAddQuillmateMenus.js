
function Kelderan_Quillmate_AddQuillmateMenus(in_removeScript)
{
  var actionName_SaveAssignment = "Save As Quillmate Assignment...";
  var actionName_LoadAssignment = "Open Quillmate Assignment...";
  var menuName_File = "$ID/&File";
  var menuName_Quillmate = "Quillmate";
  var menuItemName_SaveAs = "$ID/Save &As...";
  var menuItemName_Open = "$ID/&Open...";
  
  var action_SaveAssignment = %AddMenuAction%(actionName_SaveAssignment, %SaveAssignment_Invoke%, %SaveAssignment_Display%);
  var action_LoadAssignment = %AddMenuAction%(actionName_LoadAssignment, %LoadAssignment_Invoke%, %LoadAssignment_Display%);
  
  var menuItem_Ref_Save;
  var menuItem_Ref_Open;
  var menu_Parent = %GetMenu%(menuName_File);
  if (menu_Parent != null)
  {
    menuItem_Ref_Save = menu_Parent.menuItems.item(menuItemName_SaveAs);
    menuItem_Ref_Open = menu_Parent.menuItems.item(menuItemName_Open);
    if (%GetMenu%(menuName_Quillmate) != null)
    {
      %RemoveMenu%(menuName_Quillmate);
    }
  }
  else
  {
    menu_Parent = %AddMenu%(menuName_Quillmate);
    menuItem_Ref_Save = null;
    menuItem_Ref_Open = null;
  }
  
  var menuItem_LoadAssignment = %AddMenuItem%(menu_Parent, menuItem_Ref_Open, actionName_LoadAssignment, action_LoadAssignment);
  var menuItem_SaveAssignment = %AddMenuItem%(menu_Parent, menuItem_Ref_Save, actionName_SaveAssignment, action_SaveAssignment);
  
  if (%IsValid%(in_removeScript))
  {
    %RemoveFile%(in_removeScript);
  }
}