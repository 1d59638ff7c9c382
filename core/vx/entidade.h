#pragma once
#include <QString>

class QDateTime;

namespace vx {

class MapaVx;

// Base of every entity: a plain object whose state is the members its mapping table lists
// (mapa.h). Gives each entity its JSON text, its gzip text and a JSON file in the data folder.
class TvxEntidade
{
public:
    virtual ~TvxEntidade() = default;

    // The entity's static mapping table; VX_ENTIDADE declares it.
    virtual const MapaVx &Mapa() const = 0;

    QString ToJSON() const;
    // The JSON's UTF-8 bytes as one gzip member at level 9, in Base64 without line breaks.
    QString ToGzip() const;
    // Members of a JSON object go to the matching properties. A text that is not a JSON
    // object changes nothing and raises nothing; a value a property cannot take raises
    // "Erro no SetValue() da propriedade [...]".
    void Parse(const QString &psJSON);
    // Gzip text (or plain JSON, which passes through unchanged); blank text changes nothing.
    void ParseGzip(const QString &vGzip);
    // The JSON of a file: a bare name is looked for in the data folder, a path is used as
    // given. The encoding comes from a byte-order mark, else UTF-8, else Windows-1252.
    void LoadFromFile(const QString &aFileName);
    // Writes ToJSON to "<Nome>_dd_MM_yyyy-HH_mm.json" in the data folder (replacing a file of
    // that name) and returns that file name. Nome is a name, not a path: a "/" or "\" in it
    // is refused.
    QString SaveToFile(const QString &Nome) const;
    // The same at a given moment (the name's date and time).
    QString SaveToFile(const QString &Nome, const QDateTime &Momento) const;

protected:
    TvxEntidade() = default;
    TvxEntidade(const TvxEntidade &) = default;
    TvxEntidade &operator=(const TvxEntidade &) = default;
};

} // namespace vx

// In the body of every entity class: declares its mapping table (defined once in its .cpp
// with vx::ConstrutorMapa) and ties the class to it.
#define VX_ENTIDADE(Classe)                                                                        \
public:                                                                                            \
    static constexpr const char *NomeClasseVx = #Classe;                                           \
    static const ::vx::MapaVx &Mapeamento();                                                       \
    const ::vx::MapaVx &Mapa() const override { return Mapeamento(); }
