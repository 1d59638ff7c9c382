#pragma once
#include "devices/model/excecoes.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

// The OpenVPN client profile (.ovpn) of a Control iD iDFace clock: the head office's server,
// and the CA certificate, the clock's certificate and private key and the optional TLS-auth
// key embedded in one file for upload through the clock's web interface.

// What the generator's window collects.
struct TEntradaPerfilOVPN {
    QString Host;
    QString Porta;
    QString Protocolo; // one of ProtocolosOVPN()
    QString Cifra;     // one of CifrasOVPN()
    QString ArquivoCA;
    QString ArquivoCert;
    QString ArquivoKey;
    QString ArquivoTLS; // optional
    QString Destino;
};

// The input the user must mend.
enum class TCampoPerfilOVPN { Host, Porta, Protocolo, Cifra, Destino, CA, Certificado, Chave };

// A refused input or a profile that could not be written; Campo names what to mend.
class EPerfilOVPN : public EDispositivo
{
public:
    EPerfilOVPN(TCampoPerfilOVPN campo, const QString &mensagem) : EDispositivo(mensagem), Campo(campo) {}
    TCampoPerfilOVPN Campo;
};

QStringList ProtocolosOVPN(); // "udp", "tcp"
QStringList CifrasOVPN();     // "AES-256-GCM" first
// The warning to show for a cipher that current OpenVPN versions refuse; empty for the others.
QString AvisoCifraOVPN(const QString &cifra);

// The text of a certificate or key file, trimmed, with its lines joined by CR LF. False for a
// missing, unreadable or blank file.
bool LerArquivo(const QString &caminho, QString &texto);

// The part of the trimmed text from the begin line through the first end line after it; the
// whole trimmed text when it lacks the begin line or the end line; empty when no end line
// follows the begin line.
void ExtrairBloco(const QString &texto, const QString &inicio, const QString &fim, QString &bloco);

// Checks the input in the window's order and builds the profile text (CR LF line ends),
// stamped with momento. Raises EPerfilOVPN naming the input to mend.
QString MontarPerfilOVPN(const TEntradaPerfilOVPN &entrada, const QDateTime &momento);

// Writes the profile: missing folders created, an existing file replaced whole, the file
// readable by its owner only (it holds the clock's private key). Raises EPerfilOVPN (Destino).
void GravarPerfilOVPN(const QString &destino, const QString &texto);

// The usual places of an OpenVPN server's and Easy-RSA's files on Linux, in search order.
QStringList PastasOpenVPN();
// Fills the blank file inputs with the first folder's readable file of each kind; inputs that
// already hold a path are left alone.
void DetectarCertificadosOVPN(TEntradaPerfilOVPN &entrada, const QStringList &pastas = PastasOpenVPN());
// client_idface.ovpn on the user's desktop, or in the home folder without one.
QString DestinoPadraoOVPN();
