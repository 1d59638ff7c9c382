#pragma once
#include "devices/model/tavinorrepschema.h"
#include "devices/rwtech/comando.h"

// Reads the clock's users: those of a PIS list, or all of them when the list is empty.
// Each user travels in a data packet of its own (a 105-byte record) that is acknowledged.
class TcLeFuncionario : public TCComando
{
public:
    static constexpr int Codigo = 0xBD;
    static constexpr int TamanhoRegistro = 105;

    TcLeFuncionario(TREPRwTech *AOwner, const QString &vIP);

    TListaPIS ListaPIS;                // the PIS to look up; empty: every user
    TListaPIS ListaPisNaoEncontrados;  // those the clock does not hold
    TUsuarios ListaFuncionariosLidos;
    TUsuario Funcionariolido;          // the user being parsed

    // By PIS, the status ends at 84 when every PIS was read or reported missing; any
    // other answer ends the read with that status. A PIS that is no number of up to 12
    // digits is refused before connecting. ListaPIS is left as it was.
    void Execute();
    // One record into Funcionariolido; a record that does not parse raises (status 201).
    void TrataResp(const QByteArray &Dados);

private:
    void LeFuncionarioPorPIS(const QString &PIS, const QByteArray &bcd);
    void LeTodosFuncionarios();
    bool statusDeDados() const;
};
