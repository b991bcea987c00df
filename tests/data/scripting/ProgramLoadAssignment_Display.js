
function Kelderan_Quillmate_LoadAssignment_Display(in_ev)
{
  in_ev.target.enabled = true;
}