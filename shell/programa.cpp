/*
 * Declares how TPrograma is stored and read: each of its fields is paired with the lower-case
 * column of the same name in the programas table.
 */
#include "shell/programa.h"

const vx::MapaVx &TPrograma::Mapeamento()
{
    using namespace vx;
    using T = TPrograma;
    // A function-local static, built once on the first call (its initialization is thread-safe in
    // C++11) and returned by reference on every later call.
    static const MapaVx mapa = ConstrutorMapa<T>(Tabela("programas"))
                                   .Propriedade("Codprogramas", &T::Codprogramas, Campo("codprogramas"))
                                   .Propriedade("Nomeprograma", &T::Nomeprograma, Campo("nomeprograma"))
                                   .Propriedade("Obs", &T::Obs, Campo("obs"))
                                   .Propriedade("Versao", &T::Versao, Campo("versao"))
                                   .Propriedade("Projeto", &T::Projeto, Campo("projeto"))
                                   .Propriedade("Url", &T::Url, Campo("url"))
                                   .Propriedade("Nomeexe", &T::Nomeexe, Campo("nomeexe"))
                                   .Propriedade("Sha256", &T::Sha256, Campo("sha256"));
    return mapa;
}
