
function Kelderan_Quillmate_SaveAssignment_Display(in_ev)
{
  in_ev.target.enabled = %HasActiveDocument%();
}