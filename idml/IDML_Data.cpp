/*
 * Keeps one identifier as text, whatever variant type sets it.
 */
#include "idml/IDML_Data.h"

Variant IDML_Data::GetID()
{
    return Variant(p_ID);
}

bool IDML_Data::IsValid()
{
    return true;
}

void IDML_Data::SetID(const Variant& id)
{
    p_ID = id.ToText();
}
