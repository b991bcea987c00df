
function Kelderan_Quillmate_ReportCode(in_code, in_message)
{
  in_message = ((in_message == undefined) ? "" : in_message);
  %Report%(in_code, in_message, 0);
}