
function Kelderan_Quillmate_IsValid(in_Object)
{
  return (in_Object != null && in_Object != NothingEnum.nothing);
}