#pragma once
#include <QList>
#include <QObject>
#include <QString>

// Shared small queries; QListaUsuario serves the authorization window.
class TDMUteis : public QObject
{
    Q_OBJECT
public:
    explicit TDMUteis(QObject *parent = nullptr);
    ~TDMUteis() override;
    static TDMUteis *instancia();

    struct TUsuario {
        bool encontrado = false;
        int codfuncionario = 0;
        bool administrador = false;
        bool inativo = false;
    };
    // QListaUsuario: the user with this code and exactly this password (bound values).
    static TUsuario QListaUsuario(int codfuncionario, const QString &senha);

    // QListaUsuariosAdm: code and name of the users by name; Modo 0 administrators only, 1 every
    // user; inactive users left out when the company settings say so.
    struct TUsuarioLista {
        int codfuncionario = 0;
        QString nome;
    };
    static QList<TUsuarioLista> QListaUsuariosAdm(int Modo);
};
