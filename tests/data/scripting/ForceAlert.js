
function Kelderan_Quillmate_ForceAlert(in_message)
{
  var oldUILevel = %GetUILevel%();
  %SetUILevel%(UserInteractionLevels.INTERACT_WITH_ALL);
  alert(in_message);
  %SetUILevel%(oldUILevel);
}