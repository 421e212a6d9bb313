DO $$
BEGIN
  PERFORM quila_fis.pkg_inconsistencia_contabil_zera_inconsistencia();
  DELETE FROM quila_fis.inconsistencia_contabilizacao;
END
$$
