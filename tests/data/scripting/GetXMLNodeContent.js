
function Kelderan_Quillmate_GetXMLNodeContent(in_xmlNode)
{
  return in_xmlNode.toString();
}