
function Kelderan_Quillmate_ReportProgress(in_progress, in_message, in_code)
{
  in_code = ((in_code == undefined) ? 1 : in_code);
  in_message = ((in_message == undefined) ? "" : in_message);
  %Report%(in_code, in_message, in_progress);
}