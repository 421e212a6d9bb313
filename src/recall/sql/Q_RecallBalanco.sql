-- Mass balance per origin of the boxes of the pack, the reversed boxes apart.
SELECT b.origem, b.procedencia, b.peso_entrada, b.caixas, b.peso_caixas, b.peso_estoque, b.peso_bloqueado,
       b.peso_expedido, b.peso_consumido, b.peso_outros, b.diferenca, b.caixas_estornadas, b.peso_estornado
  FROM pg_temp.recall_balanco b
 ORDER BY b.data_origem, b.origem
