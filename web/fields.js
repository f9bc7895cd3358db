// The fields of the project, with the desktop window's labels, units and help.
// path: the place in the project file; scale: the file's unit to the field's
// (m to mm); optional: empty means "not given" (the method's default);
// negative: the value may be below zero.

export const PROJECT_FIELDS = [
  { key: 'title', label: 'Titolo' },
  { key: 'client', label: 'Committente' },
  { key: 'address', label: 'Indirizzo' },
  { key: 'designer', label: 'Progettista' },
  { key: 'date', label: 'Data' },
];

export const LOAD_FIELDS = [
  { key: 'heat_output_kw', label: 'Potenza utile', unit: 'kW', help: "Potenza termica utile Q_N dell'apparecchio a questo carico." },
  { key: 'efficiency_percent', label: 'Rendimento', unit: '%', help: "Rendimento η_W dell'apparecchio; vuoto: il valore di norma." },
  { key: 'co2_percent', label: 'CO₂ nei fumi', unit: '%', help: 'Tenore σ(CO₂) dei fumi secchi; vuoto: il valore di norma del combustibile.' },
  { key: 'flue_gas_temperature_c', label: 'Temperatura fumi', unit: '°C', help: "Temperatura t_W dei fumi all'uscita dell'apparecchio." },
  { key: 'flue_gas_mass_flow_g_s', label: 'Portata massica fumi', unit: 'g/s', help: 'Portata ṁ dei fumi dichiarata dal costruttore; vuoto: calcolata dal CO₂.' },
  { key: 'combustion_air_mass_flow_g_s', label: 'Portata aria comburente', unit: 'g/s', help: "Portata ṁ_B dell'aria comburente; vuoto: calcolata dal CO₂." },
  { key: 'draught_pa', negative: true, label: 'Tiraggio minimo richiesto', unit: 'Pa', help: "P_W: tiraggio minimo che l'apparecchio richiede (depressione)." },
  { key: 'max_draught_pa', negative: true, label: 'Tiraggio massimo ammesso', unit: 'Pa', help: "P_Wmax: tiraggio massimo che l'apparecchio ammette." },
  { key: 'pressure_pa', negative: true, label: 'Pressione disponibile', unit: 'Pa', help: "P_WO: pressione massima all'uscita dell'apparecchio (sovrappressione)." },
  { key: 'min_pressure_pa', negative: true, label: 'Pressione minima', unit: 'Pa', help: "P_WOmin: pressione minima all'uscita dell'apparecchio (sovrappressione)." },
];

export const SITE_NUMBERS = [
  { path: 'site.altitude_m', negative: true, label: 'Altitudine', unit: 'm', help: "Altitudine del luogo sul livello del mare: dà la pressione dell'aria." },
  { path: 'site.air_temperature_min_draught_c', negative: true, label: 'Temperatura esterna, tiraggio minimo', unit: '°C', help: 'T_L della verifica di pressione (condizione di tiraggio minimo): di norma 15 °C.' },
  { path: 'site.air_temperature_max_draught_c', negative: true, label: 'Temperatura esterna, tiraggio massimo', unit: '°C', help: 'T_L delle verifiche di tiraggio massimo e di temperatura: la temperatura esterna di progetto.' },
  { path: 'site.outdoor_wall_temperature_c', negative: true, label: 'Temperatura esterna di parete', unit: '°C', optional: true, help: 'T_uo nazionale per la condizione di tiraggio massimo; vuoto: il valore di norma.' },
];

export const SITE_FLAGS = [
  { path: 'site.wet', label: 'Funzionamento a umido (condensazione ammessa)', help: 'A umido la temperatura limite di parete è 0 °C; a secco il punto di rugiada.' },
  { path: 'site.coastal', label: 'Entro 20 km dal mare', help: 'Con sbocco sfavorevole, la pressione del vento sale da 25 a 40 Pa.' },
  { path: 'site.adverse_outlet', label: 'Sbocco in posizione sfavorevole', help: 'Sbocco esposto al vento (5.10.4): conta la pressione del vento P_L.' },
  { path: 'site.ventilated_gap', label: 'Intercapedine ventilata nel senso dei fumi', help: "Camino con intercapedine d'aria ventilata nel senso dei fumi." },
  { path: 'site.supervised', label: 'Impianto sorvegliato in permanenza', help: 'Coefficiente di sicurezza S_E 1,2 invece di 1,5.' },
];

export const PRESSURE_CLASS = {
  path: 'chimney_pressure_class_pa', label: 'Sovrappressione ammessa, se diversa', unit: 'Pa', optional: true,
  help: 'P_Zexcess: la sovrappressione che il camino ammette. Vuoto: quella della classe di pressione ' +
    'della designazione del camino (N: nessuna, P: 200 Pa, H: 5000 Pa); senza designazione, ' +
    'nessun limite. Un valore qui sostituisce quello della designazione.',
};

export const FIXED_SUPPLY = {
  path: 'air_supply.fixed_pa', label: "Resistenza dell'aria comburente", unit: 'Pa',
  help: "P_B: resistenza dell'aria comburente (aperture, griglie).",
};

export const FUEL_COEFFICIENTS = [
  ['f_m1', 'g·%/(kW·s)'], ['f_m2', 'g/(kW·s)'], ['f_m3', 'g/(kW·s)'], ['f_w', '%'], ['f_r1', '1/%'], ['f_r2', '1/%'],
  ['f_c0', ''], ['f_c1', ''], ['f_c2', ''], ['f_c3', ''],
].map(([key, unit]) => ({ path: `fuel.${key}`, negative: key.startsWith('f_c'), label: key.replace('_r', '_R'), unit, help: `Coefficiente ${key.replace('_r', '_R')} del combustibile (tabella B.1).` }))
  .concat([{ path: 'fuel.dew_point_rise_k', label: 'Innalzamento del punto di rugiada ΔT_sp', unit: 'K', help: 'Innalzamento del punto di rugiada ΔT_sp del combustibile.' }]);

const ZONE_HELP = 'Quota della lunghezza del tratto in questo ambiente (0…1); le quote sommano a 1.';

// A segment table's columns; kind says how the text becomes the file's value.
export const SEGMENT_COLUMNS = [
  { key: 'length_m', label: 'Lunghezza [m]', help: 'Lunghezza L del tratto lungo il suo asse.' },
  { key: 'height_m', negative: true, label: 'Dislivello [m]', help: 'Altezza H guadagnata dal tratto (0 per un tratto orizzontale).' },
  { key: 'size_a', kind: 'size_a', scale: 1000, places: ['diameter_m', 'sides_m'], label: 'Ø o lato a [mm]', help: 'Diametro interno, o primo lato interno di una sezione rettangolare.' },
  { key: 'size_b', kind: 'size_b', scale: 1000, places: ['sides_m'], label: 'Lato b [mm]', help: 'Secondo lato interno; vuoto per una sezione circolare.' },
  { key: 'roughness_m', scale: 1000, label: 'Scabrezza [mm]', help: 'Rugosità media r della parete interna.' },
  { key: 'zones.boiler_room', label: 'Locale caldaia', places: ['zones'], help: ZONE_HELP },
  { key: 'zones.heated', label: 'Riscaldato', places: ['zones'], help: ZONE_HELP },
  { key: 'zones.unheated', label: 'Non riscaldato', places: ['zones'], help: ZONE_HELP },
  { key: 'zones.outside', label: 'Esterno', places: ['zones'], help: ZONE_HELP },
  { key: 'zetas', kind: 'zetas', negative: true, label: 'ζ (separati da ;)', help: 'Coefficienti di perdita localizzata del tratto, separati da punto e virgola.' },
  { key: 'outer_diameter_m', scale: 1000, optional: true, label: 'Ø esterno [mm]', help: 'Diametro esterno del tratto; vuoto: dagli strati della parete.' },
  { key: 'roof_insulation_m2k_w', label: '1/Λo [m²·K/W]', help: 'Isolamento aggiunto sopra il tetto (solo per il tratto esterno).' },
];

export const LAYER_KINDS = [
  { key: 'conducting', label: 'Strato conduttivo', value_key: 'conductivity_w_mk', value_label: 'λ [W/(m·K)]' },
  { key: 'resistance', label: 'Resistenza dichiarata', value_key: 'resistance_m2k_w', value_label: 'R [m²·K/W]' },
  { key: 'air_gap', label: "Intercapedine d'aria", value_key: null, value_label: '' },
];

export function layer_kind(layer) {
  if ('air_gap_m' in layer) return LAYER_KINDS[2];
  return 'resistance_m2k_w' in layer ? LAYER_KINDS[1] : LAYER_KINDS[0];
}

// A new segment: 1 m of Ø 150 mm in a heated room, with the wall of the
// segment above it (the same product goes on), else 0,5 mm of steel.
export function new_segment(above = undefined) {
  return {
    length_m: 1, height_m: 1, diameter_m: 0.15, roughness_m: 0.001,
    wall: above ? structuredClone(above.wall) : [{ thickness_m: 0.0005, conductivity_w_mk: 17 }],
    zones: { boiler_room: 0, heated: 1, unheated: 0, outside: 0 }, zetas: [], roof_insulation_m2k_w: 0,
  };
}

export const SECTIONS = [
  { path: 'connector', title: 'Canale da fumo', designation: 'Designazione del canale da fumo' },
  { path: 'chimney', title: 'Camino', designation: 'Designazione del camino' },
];

