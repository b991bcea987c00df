
function Kelderan_Quillmate_ReportMessage(in_message, in_code)
{
  in_code = ((in_code == undefined) ? -10000 : in_code);
  %Report%(in_code, in_message, 0);
}