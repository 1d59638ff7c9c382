#pragma once

// Puts the routines of the per-user layouts, user sort orders, column filters and user
// reports behind the hooks the list, search and history windows call (GanchosJanelas).
void RegistrarRotinasUsuario();
