/*
 * Looks up interface words in a constant table with one row per language and one slot per word,
 * and turns a language code into a row number. On first setup SettingsManager passes the system
 * language to RowForLanguageCode, raises -1 to 0 and hands the row to GameDatabase; GetWord takes
 * such a row together with a word number. The rows here, LANGUAGE_CODES and the rows of the
 * consent texts must keep the same order, since position alone links them. The table is fixed at
 * compile time, so neither function keeps state or needs a set-up call.
 */
#include "game/data/Localization.h"

#include <array>

#include "game/core/Configuration.h"

namespace salto {

namespace {

using Row = std::array<const char*, Localization::WORD_COUNT>;

// Slots 25 to 30 are not shown anywhere and stay empty.
constexpr std::array<Row, Configuration::LANGUAGE_COUNT> localizedWords{{
    // 0 English
    {{
        "ENGLISH",  // 0
        "LANGUAGE",  // 1
        "SOUNDS",  // 2
        "MUSIC",  // 3
        "HIGH DETAIL",  // 4
        "REPLAY TUTORIAL",  // 5
        "PRIVACY POLICY",  // 6
        "LEVEL",  // 7
        "CLASSIC",  // 8
        "FREEDOM",  // 9
        "PLAY",  // 10
        "UPGRADE",  // 11
        "SPIN",  // 12
        "JUMP POWER",  // 13
        "SCORE",  // 14
        "HOME",  // 15
        "RESTART",  // 16
        "RESUME",  // 17
        "BEST SCORE",  // 18
        "COMPLETED",  // 19
        "FAILED",  // 20
        "TOUCH AND HOLD",  // 21
        "TOUCH",  // 22
        "AND HOLD",  // 23
        "AD BREAK",  // 24
        "",  // 25
        "",  // 26
        "",  // 27
        "",  // 28
        "",  // 29
        "",  // 30
        "CLOTHES",  // 31
        "SKIN COLOR",  // 32
        "HAIR COLOR",  // 33
        "CONTINUE",  // 34
        "BACK",  // 35
        "THE GAME USES YOUR PERSONAL IDENTIFIER TO PROTECT YOU FROM INELIGIBLE ADS",  // 36
    }},
    // 1 Russian
    {{
        "РУССКИЙ",  // 0
        "ЯЗЫК",  // 1
        "ЗВУКИ",  // 2
        "МУЗЫКА",  // 3
        "ВЫСОКАЯ ДЕТАЛИЗАЦИЯ",  // 4
        "ПОВТОРИТЬ ОБУЧЕНИЕ",  // 5
        "ПОЛИТИКА КОНФИДЕНЦИАЛЬНОСТИ",  // 6
        "УРОВЕНЬ",  // 7
        "ОБЫЧНЫЙ",  // 8
        "СВОБОДНЫЙ",  // 9
        "ИГРАТЬ",  // 10
        "УЛУЧШИТЬ",  // 11
        "СКОРОСТЬ ВРАЩЕНИЯ",  // 12
        "СИЛА ПРЫЖКА",  // 13
        "СЧЕТ",  // 14
        "ДОМОЙ",  // 15
        "ЗАНОВО",  // 16
        "ИГРАТЬ",  // 17
        "ЛУЧШИЙ",  // 18
        "ПРОЙДЕН",  // 19
        "НЕ ПРОЙДЕН",  // 20
        "НАЖМИТЕ И УДЕРЖИВАЙТЕ",  // 21
        "НАЖМИТЕ",  // 22
        "И УДЕРЖИВАЙТЕ",  // 23
        "РЕКЛАМА",  // 24
        "",  // 25
        "",  // 26
        "",  // 27
        "",  // 28
        "",  // 29
        "",  // 30
        "ОДЕЖДА",  // 31
        "ЦВЕТ КОЖИ",  // 32
        "ЦВЕТ ВОЛОС",  // 33
        "ДАЛЕЕ",  // 34
        "НАЗАД",  // 35
        "ИГРА ИСПОЛЬЗУЕТ ВАШ ПЕРСОНАЛЬНЫЙ ИДЕНТИФИКАТОР, ЧТОБЫ ЗАЩИТИТЬ ВАС ОТ НЕЖЕЛАТЕЛЬНОЙ РЕКЛАМЫ",  // 36
    }},
    // 2 Portuguese
    {{
        "PORTUGUÊS",  // 0
        "IDIOMA",  // 1
        "SONS",  // 2
        "MÚSICA",  // 3
        "ALTO DETALHE",  // 4
        "REPETIR TUTORIAL",  // 5
        "PRIVACIDADE",  // 6
        "NÍVEL",  // 7
        "MODO CLÁSSICO",  // 8
        "MODO LIVRE",  // 9
        "JOGAR",  // 10
        "ATUALIZAR",  // 11
        "GIRAR",  // 12
        "SALTAR",  // 13
        "PONTUAÇÃO",  // 14
        "INICIAL",  // 15
        "REINICIAR",  // 16
        "RETOMAR",  // 17
        "MELHOR",  // 18
        "COMPLETO",  // 19
        "FALHOU",  // 20
        "TOQUE E SEGURE",  // 21
        "TOQUE",  // 22
        "E SEGURE",  // 23
        "MOMENTO PUBLICITÁRIO",  // 24
        "",  // 25
        "",  // 26
        "",  // 27
        "",  // 28
        "",  // 29
        "",  // 30
        "TRAJE",  // 31
        "COR DA PELE",  // 32
        "COR DE CABELO",  // 33
        "CONTINUAR",  // 34
        "VOLTAR",  // 35
        "THE GAME USES YOUR PERSONAL IDENTIFIER TO PROTECT YOU FROM INELIGIBLE ADS",  // 36
    }},
    // 3 Spanish
    {{
        "ESPAÑOL",  // 0
        "IDIOMA",  // 1
        "SONIDO",  // 2
        "MÚSICA",  // 3
        "DETALLE ALTO",  // 4
        "REPETIR TUTORIAL",  // 5
        "PRIVACIDAD",  // 6
        "NIVEL",  // 7
        "MODO CLÁSICO",  // 8
        "MODO LIBRE",  // 9
        "JUGAR",  // 10
        "MEJORAR",  // 11
        "GIRO",  // 12
        "SALTAR",  // 13
        "PUNTUACIÓN",  // 14
        "INICIO",  // 15
        "REINICIAR",  // 16
        "REANUDAR",  // 17
        "MEJOR",  // 18
        "COMPLETADO",  // 19
        "FRACASADO",  // 20
        "TOCA Y MANTÉN",  // 21
        "TOCA",  // 22
        "Y MANTÉN",  // 23
        "PAUSA PUBLICITARIA",  // 24
        "",  // 25
        "",  // 26
        "",  // 27
        "",  // 28
        "",  // 29
        "",  // 30
        "TRAJE",  // 31
        "COLOR DE PIEL",  // 32
        "COLOR DE PELO",  // 33
        "CONTINUAR",  // 34
        "VOLVER",  // 35
        "THE GAME USES YOUR PERSONAL IDENTIFIER TO PROTECT YOU FROM INELIGIBLE ADS",  // 36
    }},
    // 4 Italian
    {{
        "ITALIANO",  // 0
        "LINGUA",  // 1
        "SUONI",  // 2
        "MUSICA",  // 3
        "DETTAGLI ELEVATI",  // 4
        "RIPRODUCI TUTORIAL",  // 5
        "PRIVACY",  // 6
        "LIVELLO",  // 7
        "MODALITÀ CLASSICA",  // 8
        "MODALITÀ LIBERA",  // 9
        "GIOCA",  // 10
        "POTENZIA",  // 11
        "ROTAZIONE",  // 12
        "SALTA",  // 13
        "PUNTEGGIO",  // 14
        "HOME",  // 15
        "RIAVVIA",  // 16
        "RIPRENDI",  // 17
        "RECORD",  // 18
        "COMPLETATO",  // 19
        "FALLITO",  // 20
        "TOCCA E TIENI PREMUTO",  // 21
        "TOCCA",  // 22
        "E TIENI PREMUTO",  // 23
        "PAUSA PUBBLICITARIA",  // 24
        "",  // 25
        "",  // 26
        "",  // 27
        "",  // 28
        "",  // 29
        "",  // 30
        "ABITI",  // 31
        "COLORE DELLA PELLE",  // 32
        "COLORE DEI CAPELLI",  // 33
        "CONTINUA",  // 34
        "INDIETRO",  // 35
        "THE GAME USES YOUR PERSONAL IDENTIFIER TO PROTECT YOU FROM INELIGIBLE ADS",  // 36
    }},
    // 5 French
    {{
        "FRANÇAIS",  // 0
        "LANGUE",  // 1
        "SONS",  // 2
        "MUSIQUE",  // 3
        "DÉTAILS PRÉCIS",  // 4
        "RELIRE LE TUTORIEL",  // 5
        "CONFIDENTIALITÉ",  // 6
        "NIVEAU",  // 7
        "MODE CLASSIQUE",  // 8
        "MODE LIBRE",  // 9
        "JOUER",  // 10
        "AMÉLIORER",  // 11
        "ROTATION",  // 12
        "SAUTER",  // 13
        "SCORE",  // 14
        "ACCUEIL",  // 15
        "RECOMMENCER",  // 16
        "REPRENDRE",  // 17
        "MEILLEUR",  // 18
        "TERMINÉ",  // 19
        "ÉCHOUÉ",  // 20
        "TAPEZ ET MAINTENEZ",  // 21
        "TAPEZ",  // 22
        "ET MAINTENEZ",  // 23
        "PAUSE DE PUB",  // 24
        "",  // 25
        "",  // 26
        "",  // 27
        "",  // 28
        "",  // 29
        "",  // 30
        "TENUE",  // 31
        "COULEUR DE PEAU",  // 32
        "COULEUR DE CHEVEUX",  // 33
        "CONTINUER",  // 34
        "RETOUR",  // 35
        "THE GAME USES YOUR PERSONAL IDENTIFIER TO PROTECT YOU FROM INELIGIBLE ADS",  // 36
    }},
    // 6 German
    {{
        "DEUTSCH",  // 0
        "SPRACHE",  // 1
        "TÖNE",  // 2
        "MUSIK",  // 3
        "SEHR DETAILLIERT",  // 4
        "ANLEITUNG WIEDERHOLEN",  // 5
        "DATENSCHUTZRICHTLINIE",  // 6
        "LEVEL",  // 7
        "CLASSIC",  // 8
        "FREIES SPIEL",  // 9
        "SPIELEN",  // 10
        "AUFWERTEN",  // 11
        "SPIN",  // 12
        "SPRINGEN",  // 13
        "PUNKTZAHL",  // 14
        "HOME",  // 15
        "NEU STARTEN",  // 16
        "FORTFAHREN",  // 17
        "REKORD",  // 18
        "ABGESCHLOSSEN",  // 19
        "GESCHEITERT",  // 20
        "TIPPEN UND HALTEN",  // 21
        "TIPPEN",  // 22
        "UND HALTEN",  // 23
        "WERBEPAUSE",  // 24
        "",  // 25
        "",  // 26
        "",  // 27
        "",  // 28
        "",  // 29
        "",  // 30
        "OUTFIT",  // 31
        "HAUTFARBE",  // 32
        "HAARFARBE",  // 33
        "WEITER",  // 34
        "ZURÜCK",  // 35
        "THE GAME USES YOUR PERSONAL IDENTIFIER TO PROTECT YOU FROM INELIGIBLE ADS",  // 36
    }},
}};

}  // namespace

// The view points into a string literal, so it stays valid for the whole run and the caller frees
// nothing. Its length counts UTF-8 bytes, not letters: GetWord(2, 0) gives PORTUGUÊS, which is
// nine letters in ten bytes. Code that measures or cuts a word has to allow for that.
std::string_view Localization::GetWord(int languageIndex, int wordNumber) {
    // Both indices are tested before the lookup because operator[] of std::array does not check
    // its argument, and a negative int would turn into a huge unsigned one. A row of -1, the
    // answer RowForLanguageCode gives for an unknown code, therefore yields no text here rather
    // than English; a caller that wants English raises it to 0 first, as SettingsManager does.
    if (languageIndex < 0 || languageIndex >= Configuration::LANGUAGE_COUNT) return {};
    // Slots run from 0 to 36, so word 37 is refused in every row.
    if (wordNumber < 0 || wordNumber >= WORD_COUNT) return {};
    // The view is built from a plain char pointer by searching for the terminating zero, so the
    // entry must not be null. A row with fewer strings than WORD_COUNT still compiles and gets
    // null pointers at its end; raising WORD_COUNT therefore means adding a string to all seven
    // rows. For example, row 6 and word 10 give SPIELEN.
    return localizedWords[languageIndex][wordNumber];
}

// The result is a position in LANGUAGE_CODES and is used directly as a table row. A new language
// needs its code and its row of words at the same position, along with a larger LANGUAGE_COUNT;
// inserting one in the middle would shift the rows after it, and a language index saved earlier
// would then mean another language.
int Localization::RowForLanguageCode(std::string_view code) {
    // Compares whole codes, byte by byte, and stops at the first match: "pt" fails against "en"
    // and "ru" and returns 2. Case and length count, so "PT" and "pt-BR" match nothing. The
    // counter is unsigned to agree with std::size, hence the cast on return.
    for (std::size_t row = 0; row < std::size(LANGUAGE_CODES); ++row)
        if (LANGUAGE_CODES[row] == code) return static_cast<int>(row);
    // -1 can't be mistaken for a row, which lets the caller tell an unknown language from English
    // at row 0.
    return -1;
}

}  // namespace salto
