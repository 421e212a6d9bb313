select hist.id_setor_industria,
       setor.codigo_setor,
       setor.descricao descricao_setor,
       hist.id_motivo_bloqueio,
       motivo.codigo_motivo_bloqueio,
       motivo.descricao descricao_motivo,
       hist.data_operacao,
       hist.usuario,
       hist.id_bloqueio_lote_entrada,
       hist.numero_documento,
       hist.observacao_parecer,
       cast(null as varchar(2000)) parecer_desbloqueio,
       hist.id_hist_bloqueio_lote_entrada
  from quila_pcp.hist_bloqueio_lote_entrada hist
  join quila_pcp.motivo_bloqueio motivo on motivo.id_motivo_bloqueio = hist.id_motivo_bloqueio
  join quila_pcp.setor_industria setor on setor.id_setor_industria = hist.id_setor_industria
 where hist.id_hist_bloqueio_lote_entrada = :id_hist_bloqueio_lote_entrada
