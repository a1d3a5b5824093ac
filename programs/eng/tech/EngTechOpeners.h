#pragma once
// The menu items of eng whose windows live in the shared technical part.
void RegisterEngTechOpeners();
