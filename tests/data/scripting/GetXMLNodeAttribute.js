
function Kelderan_Quillmate_GetXMLNodeAttribute(in_xmlNode, in_attributeTag)
{
  return in_xmlNode["@" + in_attributeTag].toString();
}